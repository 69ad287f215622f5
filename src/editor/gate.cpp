// The settings program's password gate: one check per entry, three chances, nothing typed kept.
#include "editor/gate.h"

#include "restriction/password.h"
#include "settings/settings.h"

bool GateNeeded(const SettingsForm& form) {
    // The value the file gave, not one typed on a page since.
    const auto found = form.loaded.find(key::Pass);
    return found != form.loaded.end() && FormOfPass(found->second.c_str()) != PassForm::Empty;
}

GateAnswer TryGate(PassGate* gate, SettingsForm* form, char* typed, size_t length, size_t size) {
    if (length > size) length = size;
    bool right = false;
    if (gate->wrong < kGateChances) {
        const auto found = form->loaded.find(key::Pass);
        // A damaged value matches nothing, so a broken file opens no door.
        right = found != form->loaded.end() && ReleasePasswordMatches(found->second.c_str(), typed, length);
    }
    WipeSecret(typed, size);
    if (right) {
        form->unlocked = true;
        return GateAnswer::Open;
    }
    ++gate->wrong;
    return gate->wrong >= kGateChances ? GateAnswer::Close : GateAnswer::Again;
}

GateAnswer CancelGate(SettingsForm* form) {
    if (GateNeeded(*form)) form->unlocked = false;
    return GateAnswer::Close;
}
