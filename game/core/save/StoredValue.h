#pragma once

#include "engine/core/Event.h"

// Asks the save system for a throttled write; does nothing before the save system exists.
void RequestStoredValueSave();

// A persisted value with a change event. Setting a new value requests a save, then raises
// OnValueChanged; setting the current value does nothing.
template <class T>
class StoredValue
{
public:
    StoredValue() = default;
    explicit StoredValue(T initial) : value(initial) {}
    StoredValue(const StoredValue&) = delete;
    StoredValue& operator=(const StoredValue&) = delete;

    const T& Value() const { return value; }
    void SetValue(const T& newValue)
    {
        if (newValue == value)
            return;
        value = newValue;
        RequestStoredValueSave();
        OnValueChanged.Invoke(value);
    }

    // Used only while a stored document is read: no save, no event.
    void LoadValue(const T& loaded) { value = loaded; }

    Engine::Event<T> OnValueChanged;

private:
    T value{};
};
