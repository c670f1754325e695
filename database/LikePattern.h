// The value bound to "like ? escape '\'" that finds a text anywhere in a column.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// "%text%" with "\", "%" and "_" escaped, so that a typed or stored text matches only itself.
QString LikeContains(const QString &text);
// "text%" escaped the same way: a column that begins with the text.
QString LikeStartsWith(const QString &text);

// " and (a like ? escape '\' or b like ? …)": one of the columns contains the text; its
// values are appended to params. Nothing for an empty text.
QString AnyColumnContains(const QStringList &columns, const QString &text, QVariantList &params);

// "(column is a number: digits only, not empty)", in the form the database's engine reads.
QString DigitsOnly(const Database &db, const QString &column);
