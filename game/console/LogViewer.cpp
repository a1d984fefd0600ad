#include "game/console/LogViewer.h"

#include <algorithm>
#include <string>

const char* LogViewer::ColourOf(Engine::LogLevel level)
{
    switch (level)
    {
    case Engine::LogLevel::Debug:
        return "#9AA0A6";
    case Engine::LogLevel::Info:
        return "#FFFFFF";
    case Engine::LogLevel::Warning:
        return "#FFC83D";
    case Engine::LogLevel::Error:
        return "#FF5A4F";
    }
    return "#FFFFFF";
}

void LogViewer::Awake()
{
    // What was logged before the viewer existed is shown too.
    for (const Engine::LogEntry& entry : Engine::Log::Entries())
        Add(entry);
    Engine::Ref<LogViewer> self(this);
    listener = Engine::Log::AddListener(
        [self](const Engine::LogEntry& entry)
        {
            if (LogViewer* live = self.Get())
                live->Add(entry);
        });
}

void LogViewer::Start()
{
    Engine::Ref<LogViewer> self(this);
    auto bind = [&self](Engine::Button* button, Engine::Subscription& subscription, int scroll)
    {
        if (button == nullptr)
            return;
        subscription = Engine::Subscription(button->OnClick,
                                            [self, scroll]
                                            {
                                                if (LogViewer* live = self.Get())
                                                    scroll == 0 ? live->Clear() : live->Scroll(scroll);
                                            });
    };
    bind(clearButton.Get(), clearClick, 0);
    bind(scrollUpButton.Get(), upClick, std::max(1, scrollStep));
    bind(scrollDownButton.Get(), downClick, -std::max(1, scrollStep));
}

void LogViewer::OnDestroy()
{
    if (listener >= 0)
        Engine::Log::RemoveListener(listener);
    listener = -1;
}

void LogViewer::Add(const Engine::LogEntry& entry)
{
    if (entry.Level < minimumLevel)
        return;
    // A '<' in a message would open a rich-text tag.
    std::string message = entry.Message;
    std::replace(message.begin(), message.end(), '<', '(');
    std::replace(message.begin(), message.end(), '>', ')');
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::replace(message.begin(), message.end(), '\t', ' ');
    // Folded by columns at a space where one is near, never inside a character's UTF-8 bytes.
    auto width = [](unsigned char lead) { return lead >= 0xE1 ? 2 : 1; };  // CJK and other wide scripts sit from U+1000 up
    auto columnsOf = [&](const std::string& text)
    {
        int count = 0;
        for (unsigned char c : text)
            count += (c & 0xC0) == 0x80 ? 0 : width(c);
        return count;
    };
    const int limit = std::max(8, columns);
    std::string row;
    int used = 0;
    for (size_t at = 0; at < message.size();)
    {
        auto lead = static_cast<unsigned char>(message[at]);
        size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        bytes = std::min(bytes, message.size() - at);
        if (used + width(lead) > limit)
        {
            std::string carried;
            size_t space = row.rfind(' ');
            if (space != std::string::npos && space > row.size() / 2)
            {
                carried = row.substr(space + 1);
                row.resize(space);
            }
            AddRow(entry.Level, std::move(row));
            row = "  " + carried;
            used = columnsOf(row);
        }
        row.append(message, at, bytes);
        used += width(lead);
        at += bytes;
    }
    AddRow(entry.Level, std::move(row));
}

void LogViewer::AddRow(Engine::LogLevel level, std::string text)
{
    lines.push_back(Row{level, std::move(text)});
    while (static_cast<int>(lines.size()) > std::max(1, keptLines))
        lines.pop_front();
    // Reading older lines, the view stays on them while new ones arrive.
    if (scrollOffset > 0)
        scrollOffset = std::min(scrollOffset + 1, std::max(0, LineCount() - visibleLines));
    dirty = true;
}

void LogViewer::Show()
{
    if (Engine::GameObject* root = content.Get())
        root->SetActive(true);
    dirty = true;
}

void LogViewer::Hide()
{
    if (Engine::GameObject* root = content.Get())
        root->SetActive(false);
}

bool LogViewer::IsShown() const
{
    Engine::GameObject* root = content.Get();
    return root != nullptr && root->ActiveInHierarchy();
}

void LogViewer::Clear()
{
    lines.clear();
    scrollOffset = 0;
    dirty = true;
}

void LogViewer::Scroll(int by)
{
    int limit = std::max(0, LineCount() - visibleLines);
    int next = std::clamp(scrollOffset + by, 0, limit);
    if (next != scrollOffset)
        dirty = true;
    scrollOffset = next;
}

void LogViewer::OnDrag(const Engine::PointerEventData& data)
{
    // Dragging down pulls older lines into view, as on a phone.
    dragRest += data.Delta.y;
    float step = std::max(1.0f, dragPixelsPerLine);
    int whole = static_cast<int>(dragRest / step);
    if (whole != 0)
    {
        dragRest -= static_cast<float>(whole) * step;
        Scroll(whole);
    }
}

void LogViewer::LateUpdate()
{
    if (dirty && IsShown())
        Rebuild();
}

void LogViewer::Rebuild()
{
    dirty = false;
    Engine::Text* label = linesText.Get();
    if (label == nullptr)
        return;
    int end = LineCount() - scrollOffset;
    int begin = std::max(0, end - std::max(1, visibleLines));
    std::string text;
    for (int i = begin; i < end; ++i)
    {
        const Row& row = lines[static_cast<size_t>(i)];
        text += "<color=";
        text += ColourOf(row.Level);
        text += ">";
        text += row.Text;
        text += "</color>\n";
    }
    label->SetText(std::move(text));
}
