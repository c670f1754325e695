// The loss and overflow line editor.
#include "stock/TF_Bsby_Sele.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "stock/LossOverflow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// Hides the inherited fields and the page that a loss or overflow line does not use; quantity and
// note remain.
TF_Bsby_Sele::TF_Bsby_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(商品报损)"), parent)
{
    setFieldCaption(tnote, QStringLiteral("备注："));
    ListKit::refuseTypedCharacters(tnote);
    for (QWidget *w : std::initializer_list<QWidget *>{tgpjjj, ttax, ttaxdj, tdzl, tzje, gscjj})
        setFieldShown(w, false);
    labDiscountHint->hide();
    cxPage->hide();
}

void TF_Bsby_Sele::activateMember()
{
    setWindowTitle(QStringLiteral("商品信息(") + context().kind->caption + QLatin1Char(')'));
    tsl->selectAll();
}

// The passed note is ignored. A picked scratch row reads its note from jxc_tempspxf, even when
// fresh; a stored line reads it from the line table of its kind; a fresh document line starts
// empty. The quantity starts at 1 when fresh, otherwise at the stored one.
void TF_Bsby_Sele::loadLine(const DocumentLine &v, const QString &, bool fresh)
{
    const auto &t = target();
    QString note;
    if (t.where == LineDestination::Scratch)
        note = MainDb().text(QStringLiteral("select ts_note from jxc_tempspxf where id = ?"), {t.id});
    else if (!fresh)
        note = MainDb().text(QStringLiteral("select ") + context().kind->line("note") + QStringLiteral(" from ")
                                 + context().kind->lineTable + QStringLiteral(" where id = ?"),
                             {t.id});
    tsl->setText(QString::number(fresh ? 1 : v.sl, 'f', QtyDecimals));
    tnote->setText(note);
}

std::optional<DocumentLine> TF_Bsby_Sele::confirmLine()
{
    // Zero and negative quantities are refused, and the empty optional tells the caller that there
    // is no line to write. Only the quantity is filled in.
    const double qty = value(tsl);
    if (qty <= 0) {
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        return std::nullopt;
    }
    DocumentLine line;
    line.sl = qty;
    return line;
}

void TF_Bsby_Sele::writeLine(Database &db, const QString &, const DocumentLine &line)
{
    // The note is read from its box, since the line made by confirmLine does not carry it.
    stock::writeLossLine(db, *context().kind, target().where, target().id, target().goods, line.sl, tnote->text(),
                         stock::currentTransferSettings());
}
