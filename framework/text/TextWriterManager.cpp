/*
 * Advances the typewriters: each `Tick` passes the frame time to the writers of both lists, which
 * count a timer down, reveal code points and report when they are finished. `listed_` ties the two
 * classes together: it is cleared when a writer is removed, so stepping can tell that a callback
 * has already taken it out.
 */
#include "framework/text/TextWriterManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point.
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

int CountCharacters(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), IsLeadByte));
}

// Byte offset of the first `characters` code points.
size_t ByteOffset(const std::string& text, int characters) {
    // For "aéb" and 2 characters the result is 3, as "é" takes two bytes; a cut never splits a
    // code point. A count at or past the end gives the whole size.
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsLeadByte(text[i])) continue;
        if (seen == characters) return i;
        ++seen;
    }
    return text.size();
}

}  // namespace

// ---- Writer -----------------------------------------------------------------

TextWriterSingle::TextWriterSingle(engine::Text* label, std::string text, float secondsPerCharacter, bool invisible,
                                   std::function<void()> done)
    : uiText(label),
      textToWrite(std::move(text)),
      timePerCharacter(std::isnan(secondsPerCharacter) || secondsPerCharacter < 0 ? 0.0f : secondsPerCharacter),
      invisibleCharacters(invisible),
      onComplete(std::move(done)) {}

int TextWriterSingle::Length() const { return CountCharacters(textToWrite); }

bool TextWriterSingle::IsActive() const { return characterIndex < Length(); }

void TextWriterSingle::Show(int characters) {
    engine::Text* label = uiText.get();
    if (!label) return;
    const size_t cut = ByteOffset(textToWrite, characters);
    std::string shown = textToWrite.substr(0, cut);
    // The hidden rest keeps its place in the layout; once everything shows
    // no empty colour tag is left behind.
    if (invisibleCharacters && cut < textToWrite.size())
        shown += "<color=#00000000>" + textToWrite.substr(cut) + "</color>";
    label->SetText(std::move(shown));
}

void TextWriterSingle::Complete() {
    if (completed_) return;
    // Set before the call, so an `onComplete` that calls `WriteAllAndDestroy` does not run itself
    // again.
    completed_ = true;
    if (onComplete) onComplete();
}

bool TextWriterSingle::Update(float deltaTime) {
    if (!uiText) return true;
    const int length = Length();
    timer -= deltaTime;
    // With 0.05 per character and a first step of 0.12, the timer goes -0.12, -0.07, -0.02, 0.03:
    // three characters show and the remainder carries over. With no time per character, only
    // reaching the length ends the loop.
    while (timer <= 0) {
        characterIndex = std::min(characterIndex + 1, length);
        timer += timePerCharacter;
        Show(characterIndex);
        if (characterIndex >= length) {
            Complete();
            return true;
        }
    }
    return false;
}

void TextWriterSingle::WriteAllAndDestroy() {
    const int length = Length();
    Show(length);
    characterIndex = length;
    Complete();
    // Comes last because it may release the list's hold on this writer; no member may be used
    // after it.
    RemoveWritersOfMyLabel();
}

void TextWriterSingle::RemoveWritersOfMyLabel() {
    // `Exists` is asked first because `Instance` would create a manager just to remove nothing.
    if (TextWriterManager::Exists()) TextWriterManager::Instance()->RemoveWriter<TextWriterSingle>(uiText.Raw());
}

// The list is picked by the template argument, so the rich kind needs its own override to search
// its own list.
void TextMeshWriterSingle::RemoveWritersOfMyLabel() {
    if (TextWriterManager::Exists()) TextWriterManager::Instance()->RemoveWriter<TextMeshWriterSingle>(uiText.Raw());
}

// ---- Manager ----------------------------------------------------------------

void TextWriterManager::OnCreate() {
    if (!CheckInstance()) return;
    textWriterSingleList.clear();
    textMeshWriterSingleList.clear();
}

template <TextWriterKind W>
void TextWriterManager::Step(float deltaTime) {
    // A snapshot, since an onComplete may add or remove writers; a writer
    // removed meanwhile is skipped.
    const std::vector<std::shared_ptr<W>> writers = ListOf<W>();
    for (const auto& writer : writers) {
        if (!writer->listed_) continue;
        if (!writer->Update(deltaTime)) continue;
        // `Update` may have run an `onComplete` that removed this writer; the snapshot still keeps
        // the object alive here.
        if (!writer->listed_) continue;
        writer->listed_ = false;
        std::erase(ListOf<W>(), writer);
    }
}

void TextWriterManager::Tick() {
    const float dt = engine::Engine::Current().clock().deltaTime();
    Step<TextWriterSingle>(dt);
    // Takes its snapshot after the plain writers ran, so a rich writer added by one of their
    // callbacks is already stepped in this tick.
    Step<TextMeshWriterSingle>(dt);
}
