// The printed form of a stored document on screen, as "查看单据" of the query and ledger
// windows shows it.
#pragma once
#include <QString>

class QWidget;

// The document in its bill template, after the print-style choice where the settings ask
// for it (cs_cs011 for purchase receipts, cs_cs010 for sales slips). Nothing for a number of
// a kind without a template.
void previewStoredDocument(const QString &number, QWidget *parent);
