// Registers the master-data module windows with the window registry.
#pragma once

void registerMasterdataWindows();
