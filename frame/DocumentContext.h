// What a goods picker, a line editor or a header changer knows of the document it works
// for. The document window fills one in before it opens the dialog; the dialog reads
// nothing else of the window and tells it of its changes through the two callbacks.
#pragma once
#include "common/DocumentData.h"

#include <functional>

struct DocumentContext {
    const DocumentKind *kind = nullptr;
    bool pending = false; // a pending document of the list, not the one being keyed
    QString number;       // the document's number (the proposed one while keyed)
    QString date;         // "yyyy-MM-dd"
    QString warehouseSn;
    QString partnerSn;
    // The document being keyed took another number: another operator held the proposed one.
    std::function<void(const QString &number)> renumbered;
    // Lines were added or changed: the window reloads them and re-totals the document.
    std::function<void()> linesChanged;

    // A line of the document being keyed gets its number only now: a number another
    // operator holds is replaced (and the window told).
    QString ownNumber(Database &db, const QString &operatorName);
};

// The line a line editor writes to.
struct LineTarget {
    LineTarget() = default;
    LineTarget(LineDestination w, QString g, qint64 i = 0) : where(w), goods(std::move(g)), id(i) {}
    LineDestination where = LineDestination::NewScratch;
    QString goods; // goods code
    qint64 id = 0; // the scratch row or line (0 for a new one)
};
