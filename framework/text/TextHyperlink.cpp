/*
 * Resolves the position of a tap to a link of the label on the same object, and ends quietly
 * without a label or link.
 */
#include "framework/text/TextHyperlink.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/util/LinkOpener.h"

void TextHyperlink::OnPointerTap(const engine::PointerEvent& e) {
    const engine::Text* label = GetComponent<engine::Text>();
    if (!label) return;
    const engine::RectTransform* rect = label->rectTransform();
    const auto link = label->LinkAt(e.position, rect ? rect->eventCamera() : nullptr);
    if (link) LinkOpener::Open(*link);
}
