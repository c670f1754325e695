// The texts of this edition. The firm data are edition settings without fixed values.
#include "database/EditionParams.h"

// These six globals are empty until InitEditionParams has run, so text built from them earlier
// lacks the edition's words.
QString EditionWebAddress;
QString EditionPhone;
QString EditionFirmName;
QString EditionSoftwareName;
QString EditionBrand;
QString EditionVersion;

void InitEditionParams()
{
    EditionWebAddress = QStringLiteral("https://www.quillon.cn/");
    EditionPhone = QStringLiteral("400-000-0000");
    EditionFirmName = QStringLiteral("Quillon软件科技有限公司");
    EditionSoftwareName = QStringLiteral("Quillon软件");
    EditionBrand = QStringLiteral("Quillon");
    EditionVersion = QStringLiteral("2025V1");
}

// Init assigns every text afresh, so it can follow this call and fill them again.
void ClearEditionParams()
{
    EditionWebAddress.clear();
    EditionPhone.clear();
    EditionFirmName.clear();
    EditionSoftwareName.clear();
    EditionBrand.clear();
    EditionVersion.clear();
}
