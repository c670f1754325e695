// How the account windows run a change of the database: a failure is shown, nothing of it
// stays (the change's transaction rolled back) and the window goes on.
#pragma once
#include "database/Database.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"

#include <exception>

namespace accounts {

// Runs f; false when it failed, after showing why.
template <class F>
bool guarded(F &&f)
{
    try {
        f();
        return true;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    } catch (const std::exception &e) {
        Messages::error(ErrorText(e));
    }
    return false;
}

} // namespace accounts
