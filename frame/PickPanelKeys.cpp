// The window keys of a partner pick panel.
#include "frame/PickPanelKeys.h"

#include "frame/MasterDialog.h"
#include "frame/PartnerPickPanel.h"

// Gives a dialog's F5 and Esc to its pick panel first, testing the panel's state at each press, so
// the panel must live as long as the bindings.
void bindPickPanelKeys(MasterDialog *window, PartnerPickPanel *panel)
{
    window->bindKey(Qt::Key_F5, [panel] {
        if (!panel->isHidden())
            panel->confirm();
    });
    window->bindKey(Qt::Key_Escape, [window, panel] {
        if (!panel->isHidden())
            panel->hide();
        else
            window->reject();
    });
}
