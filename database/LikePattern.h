// The value bound to "like ? escape '\'" that finds a text anywhere in a column.
#pragma once
#include <QString>

// "%text%" with "\", "%" and "_" escaped, so that a typed or stored text matches only itself.
QString LikeContains(const QString &text);
