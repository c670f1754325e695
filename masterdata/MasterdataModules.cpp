// The master-data module windows and the rights of their main-window buttons. Side doors
// (the set-up guide, shortcuts) open them by name through the registry, which tests the same right.
#include "masterdata/MasterdataModules.h"

#include "common/MasterRecords.h"
#include "common/Rights.h"
#include "database/DataModule.h"
#include "frame/MasterHandOff.h"
#include "masterdata/TF_Ghsgl_Add.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "masterdata/TF_Ckgl.h"
#include "masterdata/TF_Dept.h"
#include "masterdata/TF_Djbz.h"
#include "masterdata/TF_Ghsgl.h"
#include "masterdata/TF_GhsZhgl.h"
#include "masterdata/TF_Khgl.h"
#include "masterdata/TF_Khgl_Add.h"
#include "masterdata/TF_PartnerCopy.h"
#include "masterdata/TF_PartnerImport.h"
#include "masterdata/TF_Sptj.h"
#include "masterdata/TF_Spxxgl.h"
#include "masterdata/TF_Spxxgl_Import.h"
#include "masterdata/TF_Spxxgl_Pic.h"
#include "masterdata/TF_User.h"
#include "masterdata/TF_Ywygl.h"
#include "platform/WindowRegistry.h"

void registerMasterdataWindows()
{
    // "商品信息管理": kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl"), [](QWidget *parent) { return new TF_Spxxgl(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Spxxgl"), [] { return HasRight(QStringLiteral("qtcz"), 1); }, QStringLiteral("商品管理！"));
    // The picture viewer (KeyFlag = the file name), opened by member management for a photo.
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl_Pic2"),
                                   [](QWidget *parent) { return new TF_Spxxgl_Pic2(parent); });
    // The goods imports, opened from the goods list with its right.
    const auto goodsRight = [] { return HasRight(QStringLiteral("qtcz"), 1); };
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl_Import"),
                                   [](QWidget *parent) { return new TF_Spxxgl_Import(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl_ImportDj"),
                                   [](QWidget *parent) { return new TF_Spxxgl_ImportDj(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl_ImportFzdw"),
                                   [](QWidget *parent) { return new TF_Spxxgl_ImportFzdw(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Spxxgl_ImportKw"),
                                   [](QWidget *parent) { return new TF_Spxxgl_ImportKw(parent); });
    for (const char *name : {"Spxxgl_Import", "Spxxgl_ImportDj", "Spxxgl_ImportFzdw", "Spxxgl_ImportKw"})
        WindowRegistry::registerRight(QString::fromLatin1(name), goodsRight, QStringLiteral("商品管理！"));
    // "商品调价": kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("Sptj"), [](QWidget *parent) { return new TF_Sptj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Sptj"), [] { return HasRight(QStringLiteral("qtcz"), 11); }, QStringLiteral("价格管理！"));
    // "供货商信息": kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("Ghsgl"), [](QWidget *parent) { return new TF_Ghsgl(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Ghsgl"), [] { return HasRight(QStringLiteral("qtcz"), 2); }, QStringLiteral("供货商设置！"));
    // "供货商管理": kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("GhsZhgl"), [](QWidget *parent) { return new TF_GhsZhgl(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("GhsZhgl"), [] { return HasRight(QStringLiteral("rcgl"), 1); }, QStringLiteral("供货商管理！"));
    // Its import and copy, opened from the list with its right.
    WindowRegistry::registerWindow(QStringLiteral("Ghsgl_Import"),
                                   [](QWidget *parent) { return new TF_Ghsgl_Import(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Ghsgl_Copy"),
                                   [](QWidget *parent) { return new TF_Ghsgl_Copy(parent); });
    for (const char *name : {"Ghsgl_Import", "Ghsgl_Copy"})
        WindowRegistry::registerRight(
            QString::fromLatin1(name), [] { return HasRight(QStringLiteral("qtcz"), 2); },
            QStringLiteral("供货商设置！"));
    // "客户信息": no main-window button, so no right to test; the set-up guide opens it.
    WindowRegistry::registerWindow(QStringLiteral("Khgl"), [](QWidget *parent) { return new TF_Khgl(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Khgl_Import"),
                                   [](QWidget *parent) { return new TF_Khgl_Import(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Khgl_Copy"),
                                   [](QWidget *parent) { return new TF_Khgl_Copy(parent); });
    // The customer edit dialog on the current row of the shared customer list, for the pickers
    // of other subsystems ("修改(F9)" of the sales query's customer pick).
    WindowRegistry::registerWindow(QStringLiteral("Khgl_Modi"),
                                   [](QWidget *parent) { return new TF_Khgl_Modi(parent); });
    // "仓库管理" and "员工信息": the main window frees them after use.
    WindowRegistry::registerWindow(QStringLiteral("Ckgl"), [](QWidget *parent) { return new TF_Ckgl(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Ckgl"), [] { return HasRight(QStringLiteral("qtcz"), 5); }, QStringLiteral("仓库设置！"));
    WindowRegistry::registerWindow(QStringLiteral("User"), [](QWidget *parent) { return new TF_User(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("User"), [] { return HasRight(QStringLiteral("qtcz"), 4); }, QStringLiteral("员工设置！"));
    // "业务员管理" of the daily-work panel: kept for the rest of the run.
    WindowRegistry::registerWindow(QStringLiteral("Ywygl"), [](QWidget *parent) { return new TF_Ywygl(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Ywygl"), [] { return HasRight(QStringLiteral("rcgl"), 2); }, QStringLiteral("业务员管理！"));
    // "部门管理": no button of its own; the expense and income entry opens it from its
    // department combo and registers the combo under its caller code.
    WindowRegistry::registerWindow(QStringLiteral("Dept"), [](QWidget *parent) { return new TF_Dept(parent); });

    // What documents ask of the master data: a new goods, a new or changed supplier.
    handoff::setGoodsAdder([](QWidget *parent, bool withOpeningStock) {
        // The goods add dialog is kept once made.
        if (!F_Spxxgl_Add)
            F_Spxxgl_Add = new TF_Spxxgl_Add(parent);
        return F_Spxxgl_Add->addForDocument(withOpeningStock);
    });
    handoff::setPicker(handoff::Picker::Handler, [](QWidget *parent) {
        TF_User2 dialog(parent);
        dialog.exec();
    });
    handoff::setPicker(handoff::Picker::Remark, [](QWidget *parent) {
        TF_Djbz dialog(parent);
        dialog.exec();
    });
    handoff::setPartnerEditor(PartnerKind::Supplier, [](QWidget *parent, const QString &code) {
        if (code.isEmpty()) {
            TF_Ghsgl_Add dialog(parent);
            dialog.exec();
            return dialog.addedSn();
        }
        // The change dialog works on the current row of the shared supplier list.
        OpenSupplierQuery(QStringLiteral("0"));
        SharedQuery *list = F_DataModule->query(QStringLiteral("Q_Ghsxx"));
        if (!list->locate(QStringLiteral("ghs_sn"), code))
            return QString();
        TF_Ghsgl_Modi dialog(parent);
        return dialog.exec() == QDialog::Accepted ? code : QString();
    });
}
