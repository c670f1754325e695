// What a document asks of the master-data windows without knowing them: a new goods
// (the goods add dialog hands its code back), a new or changed partner, a handler or remark. The
// master-data library registers the dialogs at start; the frame calls them here.
#pragma once
#include "common/DocumentKind.h"

#include <functional>

class QWidget;

namespace handoff {

// Adds a goods; the new goods' code, or "" when cancelled. Opening stock is asked only
// when the document does not itself bring the goods in.
using GoodsAdder = std::function<QString(QWidget *parent, bool withOpeningStock)>;
void setGoodsAdder(GoodsAdder adder);
QString addGoods(QWidget *parent, bool withOpeningStock);

// Adds a partner (empty code) or changes the one with the code; the code added or
// changed, or "" when cancelled.
using PartnerEditor = std::function<QString(QWidget *parent, const QString &code)>;
void setPartnerEditor(PartnerKind kind, PartnerEditor editor);
bool hasPartnerEditor(PartnerKind kind);
QString editPartner(PartnerKind kind, QWidget *parent, const QString &code);

// The handler and remark pickers write their choice into the control the caller registered
// under its caller code (CallerTargets); the picker is shown modally and freed.
enum class Picker { Handler, Remark };
using PickerDialog = std::function<void(QWidget *parent)>;
void setPicker(Picker picker, PickerDialog dialog);
void pick(Picker picker, QWidget *parent, const QString &callerCode);

} // namespace handoff
