#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace th {

// The game's persistent map from text keys to 32-bit signed integers.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    // Writes the values to lasting storage. A failure is logged and keeps the last good copy.
    virtual void Save() = 0;
    // Removes every value, and saves at once.
    virtual void DeleteAll() = 0;
    // Returns once everything saved so far would survive a power loss, not only a crash.
    virtual void Flush() {}
};

// Values in memory only: the test double (it counts saves, so tests can see a write was followed by
// one), and the store of a run with saving turned off. Its DeleteAll saves at once, as the file
// store's does.
class MemoryPreferencesStore final : public PreferencesStore {
public:
    bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override { _values[key] = value; }
    void Save() override {
        _saved = _values;
        ++_saveCount;
    }
    void DeleteAll() override {
        _values.clear();
        Save();
    }

    const std::map<std::string, std::int32_t>& Values() const { return _values; }
    // The values as of the last Save().
    const std::map<std::string, std::int32_t>& Saved() const { return _saved; }
    int SaveCount() const { return _saveCount; }

private:
    std::map<std::string, std::int32_t> _values;
    std::map<std::string, std::int32_t> _saved;
    int _saveCount = 0;
};

}  // namespace th
