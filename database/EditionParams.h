// Edition texts: the brand word in captions, firm data of new databases, version.
#pragma once
#include <QString>

extern QString EditionWebAddress;
extern QString EditionPhone;
extern QString EditionFirmName;
extern QString EditionSoftwareName;
extern QString EditionBrand;
extern QString EditionVersion;

// Assigns the six edition texts; called once by the loading window.
void InitEditionParams();
// Empties them again (program end, tests).
void ClearEditionParams();
