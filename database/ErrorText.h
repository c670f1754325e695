// What the user is told of an error that stopped an action: one wording per kind of
// database error, shared by every window and data function that catches one.
#pragma once
#include <QString>
#include <exception>

class DatabaseError;

// Decided by the kind of the error, never by its text: one Chinese sentence and
// "本次操作未完成。". (A database that cannot be used at all is worded by the program-wide
// handler, which then ends the program.)
QString DatabaseErrorText(const DatabaseError &e);
// The same for any error an action caught: a database error by its kind, any other (a
// refused posting, an exhausted number range) by its own text.
QString ErrorText(const std::exception &e);
