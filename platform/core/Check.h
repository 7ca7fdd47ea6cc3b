#pragma once
// Contract breaks: a caller broke a rule of the call it made (a routine on an inactive object, an object
// made its own parent). Not for what content or a player's files hold: those are errors to report and go
// on from. A release build logs the break and the call goes on as it documents (mostly: does nothing); the
// sanitizer build aborts at once, so a test or fuzz run that breaks a contract fails where it broke it.
//
//   if (!BOTYARD_CHECK(object->activeInHierarchy(), "a routine cannot start on ...")) return;
//
// The message is built only when the check fails.
#include <string>

namespace botyard {

#ifdef BOTYARD_CONTRACT_ABORTS
inline constexpr bool kContractBreakAborts = true;
#else
inline constexpr bool kContractBreakAborts = false;
#endif

// Logs `message` as an error; aborts after it where contract breaks abort.
void ContractBroken(const std::string& message);

}  // namespace botyard

#define BOTYARD_CHECK(cond, message) (static_cast<bool>(cond) || (::botyard::ContractBroken(message), false))
