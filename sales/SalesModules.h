// The wholesale sales windows and the rights that open them.
#pragma once

void registerSalesWindows();
