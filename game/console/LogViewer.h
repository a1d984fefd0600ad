#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

#include <deque>
#include <string>

// The on-screen log: the game's log lines in their level's colour, newest at the bottom, a long
// line folded onto the rows below it. It scrolls by its buttons or a drag over the lines, and can
// be cleared (the engine's log keeps them).
class LogViewer : public Engine::Component, public Engine::IDragHandler
{
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnDrag(const Engine::PointerEventData& data) override;

    void Show();
    void Hide();
    bool IsShown() const;
    void Clear();
    // Positive scrolls back to older lines; the offset stays within the kept lines.
    void Scroll(int lines);

    // Rows, a folded line counting once per row.
    int LineCount() const { return static_cast<int>(lines.size()); }
    int ScrollOffset() const { return scrollOffset; }
    Engine::Text* LinesText() const { return linesText.Get(); }
    static const char* ColourOf(Engine::LogLevel level);

    static void Reflect(Engine::TypeBuilder<LogViewer>& type)
    {
        type.Field("content", &LogViewer::content)
            .Field("linesText", &LogViewer::linesText)
            .Field("clearButton", &LogViewer::clearButton)
            .Field("scrollUpButton", &LogViewer::scrollUpButton)
            .Field("scrollDownButton", &LogViewer::scrollDownButton)
            .Field("visibleLines", &LogViewer::visibleLines)
            .Field("scrollStep", &LogViewer::scrollStep)
            .Field("keptLines", &LogViewer::keptLines)
            .Field("dragPixelsPerLine", &LogViewer::dragPixelsPerLine)
            .Field("columns", &LogViewer::columns)
            .Field("minimumLevel", &LogViewer::minimumLevel);
    }

private:
    struct Row
    {
        Engine::LogLevel Level;
        std::string Text;
    };
    void Add(const Engine::LogEntry& entry);
    void AddRow(Engine::LogLevel level, std::string text);
    void Rebuild();

    Engine::Ref<Engine::GameObject> content;
    Engine::Ref<Engine::Text> linesText;
    Engine::Ref<Engine::Button> clearButton;
    Engine::Ref<Engine::Button> scrollUpButton;
    Engine::Ref<Engine::Button> scrollDownButton;
    int visibleLines = 12;
    int scrollStep = 6;
    int keptLines = 500;
    float dragPixelsPerLine = 24.0f;
    int columns = 56;  // a row's width in Latin letters; a CJK character takes two
    Engine::LogLevel minimumLevel = Engine::LogLevel::Info;

    std::deque<Row> lines;
    int scrollOffset = 0;  // lines back from the newest
    float dragRest = 0.0f;
    bool dirty = true;
    int listener = -1;
    Engine::Subscription clearClick;
    Engine::Subscription upClick;
    Engine::Subscription downClick;
};
