#pragma once
// Who is signed in, signing in and signing out.
#include <chrono>

#include "app/dispatch/dispatch.h"

// Every sign-in attempt waits this long under the database lock, whatever its
// outcome, so that passwords cannot be tried faster than about three a second.
inline constexpr std::chrono::milliseconds kLoginPause{300};

Reply cmd_session(const Call& call);
Reply cmd_login(const Call& call);
Reply cmd_logout(const Call& call);
