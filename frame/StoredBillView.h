// "查看单据" of a list window: a stored document shown as it prints, the print-style choice
// first where its kind offers one (StoredBillPrintFor), then the preview of its template with
// its lines under "frxDBDataset1" (query Q_GoodsPrin) and the report variables of its kind.
#pragma once
#include <QString>

class QWidget;

// False when the number is of no printable kind or its template cannot be loaded (the
// latter is shown); a database error is shown too.
bool previewStoredBill(const QString &billNo, QWidget *parent);
