#pragma once
// Typewriters: texts revealed on labels one character at a time.
//
// A writer belongs to the scene's TextWriterManager, which steps every
// writer in its Tick on scaled time (the frame's deltaTime): a writer stands
// still at time scale 0 after showing its first character, and several
// characters show in one frame when the frame is longer than a character's
// time. The first character shows at the first step after the writer was
// added; a writer with no time per character, or with an empty text,
// completes at that first step. A complete writer runs its `onComplete` (once
// at most) and is removed. Writers stop with the manager's scene.
//
// Two kinds of writers exist for the two kinds of text elements of the UI,
// plain labels (TextWriterSingle) and rich-text labels (TextMeshWriterSingle);
// both write to an engine::Text and are kept in separate lists, so removing
// the writers of a label removes only those of the kind asked for. The kind
// is the template argument of the manager's operations (plain by default):
//   TextWriterManager::AddWriterStatic(label, "Hello", 0.05f, true, true, done);
//   TextWriterManager::AddWriterStatic<TextMeshWriterSingle>(label, "Hi", 0.05f, false, true, {});
//
// Characters are Unicode code points of the UTF-8 text, so an accented
// letter counts once. Main thread only. A writer may be added or removed
// from an `onComplete`, also while the manager is stepping its writers.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/core/SingletonBehaviour.h"

class TextWriterManager;

// A writer on a plain label.
class TextWriterSingle {
public:
    TextWriterSingle(engine::Text* uiText, std::string textToWrite, float timePerCharacter, bool invisibleCharacters,
                     std::function<void()> onComplete);
    virtual ~TextWriterSingle() = default;
    TextWriterSingle(const TextWriterSingle&) = delete;
    TextWriterSingle& operator=(const TextWriterSingle&) = delete;

    engine::Ref<engine::Text> uiText;
    std::string textToWrite;
    int characterIndex = 0;        // characters shown
    float timePerCharacter = 0;    // seconds of scaled time (a negative or NaN value counts as 0)
    float timer = 0;
    // Appends the hidden rest in a transparent colour, so the visible part
    // keeps the place it will have in the whole text.
    bool invisibleCharacters = false;
    std::function<void()> onComplete;

    engine::Text* GetUIText() const { return uiText.get(); }
    // True while characters are still to show.
    bool IsActive() const;
    // Shows the whole text, runs `onComplete` (unless it already ran) and
    // removes every writer of this kind on the same label from the manager.
    void WriteAllAndDestroy();
    // One step of `deltaTime` seconds; true when the text is complete (the
    // writer then leaves its list). A writer whose label is gone reports
    // complete without running `onComplete`.
    bool Update(float deltaTime);

protected:
    virtual void RemoveWritersOfMyLabel();

private:
    friend class TextWriterManager;
    int Length() const;
    void Show(int characters);
    void Complete();
    bool completed_ = false;
    bool listed_ = false;  // held in the manager's list
};

// A writer on a rich-text label.
class TextMeshWriterSingle : public TextWriterSingle {
public:
    using TextWriterSingle::TextWriterSingle;

protected:
    void RemoveWritersOfMyLabel() override;
};

template <class W>
concept TextWriterKind = std::is_same_v<W, TextWriterSingle> || std::is_same_v<W, TextMeshWriterSingle>;

class TextWriterManager : public SingletonBehaviour<TextWriterManager> {
public:
    std::vector<std::shared_ptr<TextWriterSingle>> textWriterSingleList;          // running plain writers
    std::vector<std::shared_ptr<TextMeshWriterSingle>> textMeshWriterSingleList;  // running rich writers

    // The duplicate check of the base, then two empty lists.
    void OnCreate() override;
    // Steps the plain writers, then the rich ones, on scaled time.
    void Tick() override;

    // On the manager found or created: when `removeWriterBeforeAdd`, first
    // `RemoveWriter(uiText)`; then `AddWriter`. Returns the new writer.
    template <TextWriterKind W = TextWriterSingle>
    static std::shared_ptr<W> AddWriterStatic(engine::Text* uiText, std::string textToWrite, float timePerCharacter,
                                              bool invisibleCharacters, bool removeWriterBeforeAdd,
                                              std::function<void()> onComplete = {}) {
        TextWriterManager* manager = Instance();
        if (removeWriterBeforeAdd) manager->RemoveWriter<W>(uiText);
        return manager->AddWriter<W>(uiText, std::move(textToWrite), timePerCharacter, invisibleCharacters,
                                     std::move(onComplete));
    }
    // A new writer at the end of its kind's list; several writers may target
    // one label. Its first character shows at the next step.
    template <TextWriterKind W = TextWriterSingle>
    std::shared_ptr<W> AddWriter(engine::Text* uiText, std::string textToWrite, float timePerCharacter,
                                 bool invisibleCharacters, std::function<void()> onComplete = {}) {
        auto writer = std::make_shared<W>(uiText, std::move(textToWrite), timePerCharacter, invisibleCharacters,
                                          std::move(onComplete));
        writer->listed_ = true;
        ListOf<W>().push_back(writer);
        return writer;
    }
    // Removes every writer of that kind on `uiText`; the label keeps the text it shows.
    template <TextWriterKind W = TextWriterSingle>
    void RemoveWriter(const engine::Text* uiText) {
        auto& list = ListOf<W>();
        std::erase_if(list, [uiText](const std::shared_ptr<W>& w) {
            if (w->uiText.Raw() != uiText) return false;
            w->listed_ = false;
            return true;
        });
    }
    // `RemoveWriter` on the manager found or created.
    template <TextWriterKind W = TextWriterSingle>
    static void RemoveWriterStatic(const engine::Text* uiText) {
        Instance()->RemoveWriter<W>(uiText);
    }

private:
    template <TextWriterKind W>
    std::vector<std::shared_ptr<W>>& ListOf() {
        if constexpr (std::is_same_v<W, TextMeshWriterSingle>)
            return textMeshWriterSingleList;
        else
            return textWriterSingleList;
    }
    template <TextWriterKind W>
    void Step(float deltaTime);
};
