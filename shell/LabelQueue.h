// The barcode label queue (jxc_tm) and the label rows (jxc_txm) a print expands it into.
#pragma once
#include "database/Database.h"

namespace labels {

bool goodsExists(Database &db, const QString &code);
bool isQueued(Database &db, const QString &code);
// Adds count labels to the goods' queue row, or makes the row when the goods is not queued.
void addToQueue(Database &db, const QString &code, int count);
// The same for several goods in one transaction.
void addToQueue(Database &db, const QStringList &codes, int count);
void setQueueCount(Database &db, qint64 queueId, int count);
void removeFromQueue(Database &db, const QString &code);

// Rebuilds jxc_txm from the queue and reads the label list, all in one transaction, so a
// print on another workstation cannot mix into it. Each queue row gives exactly its whole
// number of labels of its own goods; a goods without a barcode gives none, and a goods
// whose category is gone still gets its labels (with an empty gc_name).
// The label list: tm_code, the category's gc_name and every goods column, in label order.
Rows prepareLabels(Database &db);

} // namespace labels
