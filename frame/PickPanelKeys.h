// The window keys of a partner pick panel.
#pragma once

class MasterDialog;
class PartnerPickPanel;

// F5 picks while the panel is shown; Esc hides it, or closes the window when it is hidden.
void bindPickPanelKeys(MasterDialog *window, PartnerPickPanel *panel);
