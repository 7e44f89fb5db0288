#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/xbase/value.h"

// The library's free functions that read a shown text back into a value by picture and type
// letter (the conversions themselves live in platform/xbase/picture.h, shared with the
// expression language's Transform), the literal words and an exact array search.

// `type`: N, C, L or D in either case; a second character "0" (N0) marks a nullable value.
xbase::Value PICTEXTTOVALUE(const QString& text, const QString& picture, const QString& type);
xbase::Value PICTEXTTONUM(const QString& text, const QString& picture, bool nullable);
QString PICTEXTTOSTR(const QString& text, const QString& picture, bool nullable);
bool PICTEXTTOLOGIC(const QString& text, const QString& picture, bool nullable);
QDate PICTEXTTODATE(const QString& text, const QString& picture, bool nullable);

// The literal word `id` (8193..8202) as it was before the call; see xbase::SetLiteral.
QString SETLITERAL(int id, const std::optional<QString>& newText = std::nullopt,
                   bool clear = false);

// Position (from 1) of the first element exactly equal to `value` (strings agree in length
// and every character), or 0. A negative `count` searches backward from the last element.
// REQUIRES: a given `start` lies within the array.
int ASCANEXACT(const QList<xbase::Value>& array, const xbase::Value& value,
               std::optional<int> start = std::nullopt, std::optional<int> count = std::nullopt);
