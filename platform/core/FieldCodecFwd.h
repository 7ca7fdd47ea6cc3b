#pragma once
// How a type is read from content and written to traces, declared without the JSON library: a header that
// gives its own type a codec (FieldCodec<T>::Read and ::Write) declares it with this alone, and defines it in
// its .cpp with Reflect.h.
#include <nlohmann/json_fwd.hpp>

namespace botyard {

using json = nlohmann::json;

class LoadContext;

template <class T, class Enable = void>
struct FieldCodec;

}  // namespace botyard
