// Registers the purchasing windows with the window registry.
#pragma once

void registerPurchasingWindows();
