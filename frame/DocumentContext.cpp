// What a document's dialogs know of it.
#include "frame/DocumentContext.h"

// Settles the number a new line is keyed under: ensureOwnNumber may replace it, and the window
// then hears through renumbered.
QString DocumentContext::ownNumber(Database &db, const QString &operatorName)
{
    if (pending || !kind)
        return number;
    const QString own = documents::ensureOwnNumber(db, *kind, number, date, operatorName);
    if (own != number) {
        number = own;
        if (renumbered)
            renumbered(own);
    }
    return number;
}
