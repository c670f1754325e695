// Building blocks of the payment gateway's messages: nonce, signed parameter text, XML
// body and the request file that is posted. The exchange itself belongs to the payment window.
#pragma once
#include <QString>
#include <QStringList>

// A parameter list holds entries "name=value" in the order the caller built or sorted
// them; the name ends at the first "=", so a value may hold "=" itself.

// 32 characters drawn uniformly and independently from 0-9, a-z and A-Z by the
// system's cryptographic random source ("nonce_str"); "" only when that source
// cannot be started.
QString RandomNonce();

// The entries joined with "&", nothing after the last; copied unchanged, since the
// gateway signs exactly this text. An empty list gives "".
QString JoinUrlParams(const QStringList &params);

// "<xml> " then one element per entry holding its value as character data, then
// "</xml>", on one line. A value containing "]]>" is split over two adjacent
// character-data sections so that a parser reads back the value as given.
QString ParamsToXml(const QStringList &params);

// Writes tmp/<fileName> under the home folder as the UTF-8 byte order mark and the
// UTF-8 text, creating tmp/ when missing. fileName must be a plain file name.
// True only when the whole file was written; on false no file of that name is left
// where it could be removed, so a stale request from an earlier attempt is never posted.
bool WriteTmpFileUtf8(const QString &fileName, const QString &text);
