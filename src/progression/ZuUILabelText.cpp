/*
 * Skips the write when the label already holds the text, using the label itself as the record of
 * the last value.
 */
#include "progression/ZuUILabelText.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "ui/ZuUITrace.h"

void ZuUILabelText::Set(engine::Engine& engine, engine::TextLabel* label, std::string_view text) {
    if (!label || label->text() == text)
        return;
    label->SetText(text);
    ZuUITrace::Text(engine, label->gameObject(), text);
}
