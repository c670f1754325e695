// The stocktake line editor.
#include "stock/TF_Kcpd_Sele.h"

#include "common/SystemParams.h"
#include "platform/Messages.h"
#include "stock/Stocktake.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// Edits one counted quantity of a stocktake: a fresh line is prefilled with the book stock on
// display, the typed count is refused when negative, and the confirmed line is stored through
// stock::writeCount.
TF_Kcpd_Sele::TF_Kcpd_Sele(QWidget *parent) : LineEditor(QStringLiteral("盘点商品设置"), parent)
{
    setFieldCaption(tsl, QStringLiteral("盘点数量："));
    // A count is a quantity only.
    for (QWidget *w : std::initializer_list<QWidget *>{tgpjjj, ttax, ttaxdj, tdzl, tzje, tnote, gscjj})
        setFieldShown(w, false);
    labDiscountHint->hide();
    cxPage->hide();
}

void TF_Kcpd_Sele::loadLine(const DocumentLine &v, const QString &, bool fresh)
{
    // A new count starts at the book quantity shown.
    const double qty = fresh ? gkc->text().toDouble() : v.sl;
    tsl->setText(QString::number(qty, 'f', QtyDecimals));
}

std::optional<DocumentLine> TF_Kcpd_Sele::confirmLine()
{
    const double counted = value(tsl);
    // Zero is accepted as a count, while -1 shows the message and returns no line.
    if (counted < 0) {
        Messages::info(QStringLiteral("数量不能为负数！"));
        return std::nullopt;
    }
    DocumentLine line;
    line.sl = counted;
    return line;
}

void TF_Kcpd_Sele::writeLine(Database &db, const QString &number, const DocumentLine &line)
{
    // Of the line only sl is passed on; the goods comes from target().
    stock::writeCount(db, target().where, target().id, number, target().goods, LineWarehouseSn, line.sl,
                      stock::currentTransferSettings());
}
