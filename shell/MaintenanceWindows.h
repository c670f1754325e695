// The maintenance windows in the window registry.
#pragma once

// "Xtwh" (hub), "Sjql" (clean-up), "Fdsz" (branch settings), "FdExport" (branch export),
// "ViewLog" (log view), "Mryt" (tip of the day), "Bqjl" (notes pad), "Guide" (set-up
// guide), "Rjbz" (help hub) and "Backup2" (the guide's backup), with the rights of those
// behind one; and the right of the opening-stock window "Qcjz", which stock control builds.
void registerMaintenanceWindows();
