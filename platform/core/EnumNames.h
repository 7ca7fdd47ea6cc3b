#pragma once
// Names of an enumeration's values, for content and traces: an enumeration's header names its values with
// BOTYARD_ENUM_NAMES and needs nothing more (the field machinery in Reflect.h reads and writes them).
#include <string>

namespace botyard {

// In value order from 0.
template <class E>
struct EnumNames {
  static constexpr bool kDefined = false;
};

#define BOTYARD_ENUM_NAMES(E, ...)                                       \
  template <>                                                            \
  struct EnumNames<E> {                                                  \
    static constexpr bool kDefined = true;                               \
    static constexpr const char* kTypeName = #E;                         \
    static constexpr const char* kNames[] = {__VA_ARGS__};               \
    static constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0])); \
  }

template <class E>
std::string EnumName(E value) {
  if constexpr (EnumNames<E>::kDefined) {
    int i = int(value);
    if (i >= 0 && i < EnumNames<E>::kCount) return EnumNames<E>::kNames[i];
  }
  return std::to_string(int(value));
}

template <class E>
constexpr int EnumCount() {
  if constexpr (EnumNames<E>::kDefined) return EnumNames<E>::kCount;
  else return 0;
}

}  // namespace botyard
