// Previewing a stored document as its printed bill, from the lists that show documents.
#pragma once
#include <QString>

class QWidget;

// The document in its bill template with its lines, after the print-style choice where the
// settings ask for it; nothing for a number of a kind without a bill.
void previewStoredDocument(const QString &number, QWidget *parent);
