// Loading and taking back the 制限とパスワード page's PassEnd, REnd and RWarn, through the page's table.
#include "editor/limits.h"

#include "editor/pages.h"
#include "restriction/password.h"
#include "settings/settings.h"

LimitsFields LoadLimitsFields(const SettingsForm& form) {
    const PageEntries shown = ShownEntries(form, LimitsTable());
    LimitsFields f;
    if (const FieldEntry* e = EntryOf(shown, LimitsTable(), field::PassEnd)) f.passEnd = e->on;
    if (const FieldEntry* e = EntryOf(shown, LimitsTable(), field::End)) f.end = e->index;
    if (const FieldEntry* e = EntryOf(shown, LimitsTable(), field::Warn)) f.warn = e->text;
    return f;
}

bool StoreLimitsFields(SettingsForm* form, const LimitsFields& fields, std::string* why) {
    PageEntries entries = ShownEntries(*form, LimitsTable());
    if (FieldEntry* e = EntryOf(&entries, LimitsTable(), field::PassEnd)) e->on = fields.passEnd;
    if (FieldEntry* e = EntryOf(&entries, LimitsTable(), field::End)) e->index = fields.end;
    if (FieldEntry* e = EntryOf(&entries, LimitsTable(), field::Warn)) e->text = fields.warn;
    return TakeEntries(form, LimitsTable(), entries, why);
}

bool FirstPassTicksPassEnd(const SettingsForm& form, bool passTyped, bool boxTouched) {
    return passTyped && !boxTouched && FormOfPass(FormValue(form, key::Pass).c_str()) == PassForm::Empty;
}
