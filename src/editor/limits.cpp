// The 制限とパスワード page's rule beyond its table: when the exit box ticks itself.
#include "editor/limits.h"

#include "restriction/password.h"
#include "settings/settings.h"

bool FirstPassTicksPassEnd(const SettingsForm& form, bool passTyped, bool boxTouched) {
    return passTyped && !boxTouched && FormOfPass(FormValue(form, key::Pass).c_str()) == PassForm::Empty;
}
