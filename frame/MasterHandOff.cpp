// The registered master-data dialogs of the documents.
#include "frame/MasterHandOff.h"

#include "common/Session.h"

#include <QHash>

namespace handoff {

namespace {
// The static is built on the first call, so a dialog can be registered at start whatever order the
// program's units are initialised in. Until then the function is empty.
GoodsAdder &goodsAdder()
{
    static GoodsAdder a;
    return a;
}
QHash<int, PartnerEditor> &partnerEditors()
{
    static QHash<int, PartnerEditor> e;
    return e;
}
QHash<int, PickerDialog> &pickers()
{
    static QHash<int, PickerDialog> p;
    return p;
}
} // namespace

void setPicker(Picker picker, PickerDialog dialog) { pickers().insert(int(picker), std::move(dialog)); }

void pick(Picker picker, QWidget *parent, const QString &callerCode)
{
    const auto dialog = pickers().value(int(picker));
    // A picker that was never registered comes back from value() as an empty function, and calling
    // an empty std::function throws.
    if (!dialog)
        return;
    // CallerFlag must be set before the dialog runs and stay set until it closes. It is cleared as
    // soon as the call returns, so a picker that is not modal would lose it.
    CallerFlag = callerCode;
    dialog(parent);
    CallerFlag.clear();
}

void setGoodsAdder(GoodsAdder adder) { goodsAdder() = std::move(adder); }

QString addGoods(QWidget *parent, bool withOpeningStock)
{
    return goodsAdder() ? goodsAdder()(parent, withOpeningStock) : QString();
}

void setPartnerEditor(PartnerKind kind, PartnerEditor editor) { partnerEditors().insert(int(kind), std::move(editor)); }

bool hasPartnerEditor(PartnerKind kind) { return bool(partnerEditors().value(int(kind))); }

QString editPartner(PartnerKind kind, QWidget *parent, const QString &code)
{
    const auto editor = partnerEditors().value(int(kind));
    return editor ? editor(parent, code) : QString();
}

} // namespace handoff
