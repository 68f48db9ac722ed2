// The containers of the per-user libraries (materials, machines, sections, curves,
// views ...): ordered maps of owned entries keyed by the entry's id, by its name, or
// by a key the library chooses, each read from and written to its text file.
//
// An entry class supplies a default constructor, a copy constructor, FromStr (one
// line in, false when it is not an entry) and ToStr (one line out, no line end);
// IsUserData/SetUserData where it has a user flag; GetId/update_id in id-keyed
// libraries; GetName in name-keyed ones and for finding by name.
#pragma once

#include "platform/CString.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "settings/LibraryTextFile.h"

#include <map>
#include <utility>
#include <vector>

namespace library_detail {

// Entry classes without a user flag (the composite materials) are read as they
// come and written whole to the "_user" file.
template <class T>
constexpr bool kHasUserFlag = requires(T& t) {
    t.IsUserData();
    t.SetUserData(true);
};

template <class T>
bool BelongsTo(const T& entry, bool user)
{
    if constexpr (kHasUserFlag<T>)
        return const_cast<T&>(entry).IsUserData() == user;
    else
        return user;
}

template <class T>
void SetUser(T& entry, bool user)
{
    if constexpr (kHasUserFlag<T>)
        entry.SetUserData(user);
    else
        (void)entry, (void)user;
}

// Reads one library file: the count line, then at most that many lines, each made
// into a new entry; an entry its class cannot parse is dropped and its line still
// counts. `store` takes the parsed entry. False when the file cannot be opened.
template <class T, class Store>
bool AppendLines(const char* path, bool user, Store&& store)
{
    LibraryFileReader reader(path);
    if (!reader.IsOpen())
        return false;
    platform::CLocaleScope cLocale;
    const int count = reader.ReadCount();
    CString line;
    for (int i = 0; i < count && reader.ReadLine(line); ++i) {
        T* entry = new T;
        if (entry->FromStr(line)) {
            SetUser(*entry, user);
            store(entry);
        } else {
            delete entry;
        }
    }
    return true;
}

// Writes the entries of `user` in the container's order after their count line.
// An empty container leaves the file as it was. The file takes its target's place
// only when complete.
template <class T, class Map>
bool WriteLines(const char* path, bool user, const Map& map)
{
    if (map.empty())
        return false;
    platform::TextFileWriter writer;
    if (!writer.Open(path))
        return false;
    platform::CLocaleScope cLocale;
    int count = 0;
    for (const auto& item : map)
        if (BelongsTo<T>(*item.second, user))
            ++count;
    writer.WriteFormat("%d\n", count);
    CString text;
    for (const auto& item : map) {
        if (!BelongsTo<T>(*item.second, user))
            continue;
        text.Empty();
        item.second->ToStr(text);
        writer.Write(text.str());
        writer.Write("\n");
    }
    return writer.Commit();
}

// Each copy of a library owns its own copies of the entries, under the same keys.
template <class Key, class T>
std::map<Key, T*> CopyEntries(const std::map<Key, T*>& source)
{
    std::map<Key, T*> copy;
    try {
        for (const auto& [key, entry] : source)
            copy.emplace_hint(copy.end(), key, new T(*entry));
    } catch (...) {
        for (auto& item : copy)
            delete item.second;
        throw;
    }
    return copy;
}

template <class Key, class T>
void DeleteEntries(std::map<Key, T*>& map)
{
    for (auto& item : map)
        delete item.second;
    map.clear();
}

// The common part of the three containers: an ordered map of owned entries. A
// copy owns copies of the entries under the same keys.
template <class Key, class T>
class OwningMap {
public:
    using map_type = std::map<Key, T*>;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;

    OwningMap() = default;
    OwningMap(const OwningMap& other) : m_map(CopyEntries(other.m_map)) {}
    OwningMap(OwningMap&& other) noexcept : m_map(std::move(other.m_map)) { other.m_map.clear(); }
    OwningMap& operator=(const OwningMap& other)
    {
        if (this != &other) {
            OwningMap fresh(other);
            swap(fresh);
        }
        return *this;
    }
    OwningMap& operator=(OwningMap&& other) noexcept
    {
        if (this != &other) {
            OwningMap fresh(std::move(other));
            swap(fresh);
        }
        return *this;
    }
    ~OwningMap() { DeleteEntries(m_map); }

    void swap(OwningMap& other) noexcept { m_map.swap(other.m_map); }

    int GetCount() const { return static_cast<int>(m_map.size()); }
    int size() const { return GetCount(); }
    bool empty() const { return m_map.empty(); }

    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }

    // The entry stored under exactly that key, or null.
    T* Find(const Key& key) const
    {
        const auto it = m_map.find(key);
        return it != m_map.end() ? it->second : nullptr;
    }

    // Removes the entry stored under the key and deletes it; false when there is none.
    bool erase(const Key& key)
    {
        const auto it = m_map.find(key);
        if (it == m_map.end())
            return false;
        T* entry = it->second;
        m_map.erase(it);
        delete entry;
        return true;
    }

    // Deletes every entry and empties the library.
    void clear() { DeleteEntries(m_map); }

    // The first entry, in the library's order, whose name equals the given one
    // (case-sensitive), or null.
    T* FindByName(const CString& name) const
    {
        for (const auto& item : m_map)
            if (item.second->GetName() == name)
                return item.second;
        return nullptr;
    }

protected:
    map_type m_map;
};

} // namespace library_detail

// Entries keyed by their id (the sum of their name's character codes), in ascending
// id order.
template <class T>
class LibraryTemplate : public library_detail::OwningMap<int, T> {
    using Base = library_detail::OwningMap<int, T>;

public:
    using Base::Find;

    LibraryTemplate() = default;
    // A copy owns copies of the entries, added in id order, so each copy's id is
    // the key it is stored under.
    LibraryTemplate(const LibraryTemplate& other) : Base()
    {
        for (const auto& item : other)
            Add(new T(*item.second));
    }
    LibraryTemplate(LibraryTemplate&&) noexcept = default;
    LibraryTemplate& operator=(const LibraryTemplate& other)
    {
        if (this != &other) {
            LibraryTemplate fresh(other);
            this->swap(fresh);
        }
        return *this;
    }
    LibraryTemplate& operator=(LibraryTemplate&&) noexcept = default;
    ~LibraryTemplate() = default;

    // Stores the entry under its id; while the id is taken, the entry's own id is
    // raised by one and tried again, so the entry keeps the id it is stored under.
    // The library owns the entry afterwards. An entry already held under its id is
    // left where it is (adding it twice would delete it twice).
    bool Add(T* entry)
    {
        if (!entry)
            return true;
        // Taken ids lie next to each other: walk them in the map instead of looking
        // each one up.
        auto it = this->m_map.lower_bound(entry->GetId());
        while (it != this->m_map.end() && it->first == entry->GetId()) {
            if (it->second == entry)
                return true;
            entry->update_id();
            while (it != this->m_map.end() && it->first < entry->GetId())
                ++it;
        }
        this->m_map.emplace_hint(it, entry->GetId(), entry);
        return true;
    }

    // By name, walking the entries in id order (the fibre material libraries).
    T* Find(const CString& name) const { return this->FindByName(name); }

    bool AppendFromTextFile(const char* path, bool user)
    {
        return library_detail::AppendLines<T>(path, user, [this](T* entry) { Add(entry); });
    }
    bool WriteToTextFile(const char* path, bool user) const
    {
        return library_detail::WriteLines<T>(path, user, this->m_map);
    }
};

// Entries keyed by their name, in ascending byte-wise (case-sensitive) name order.
template <class T>
class LibraryTemplateStr : public library_detail::OwningMap<CString, T> {
    using Base = library_detail::OwningMap<CString, T>;

public:
    LibraryTemplateStr() = default;
    // A copy owns copies of the entries, added in name order.
    LibraryTemplateStr(const LibraryTemplateStr& other) : Base()
    {
        for (const auto& item : other)
            Add(new T(*item.second));
    }
    LibraryTemplateStr(LibraryTemplateStr&& other) noexcept : Base(std::move(other))
    {
        m_displaced.swap(other.m_displaced);
    }
    // Clears this library, then adds a copy of every entry of the other one.
    LibraryTemplateStr& operator=(const LibraryTemplateStr& other)
    {
        if (this != &other) {
            LibraryTemplateStr fresh(other);
            swap(fresh);
        }
        return *this;
    }
    LibraryTemplateStr& operator=(LibraryTemplateStr&& other) noexcept
    {
        if (this != &other) {
            LibraryTemplateStr fresh(std::move(other));
            swap(fresh);
        }
        return *this;
    }
    ~LibraryTemplateStr() { clear(); }

    void swap(LibraryTemplateStr& other) noexcept
    {
        Base::swap(other);
        m_displaced.swap(other.m_displaced);
    }

    // Stores the entry under its name; an entry stored under that name before is
    // displaced by it. A displaced entry may still be held by a caller that found it
    // earlier, so it stays alive, out of the library, until the library is cleared
    // or destroyed.
    bool Add(T* entry)
    {
        if (!entry)
            return true;
        const CString name = entry->GetName();
        auto it = this->m_map.find(name);
        if (it == this->m_map.end()) {
            this->m_map.emplace(name, entry);
        } else if (it->second != entry) {
            m_displaced.push_back(it->second);
            it->second = entry;
        }
        return true;
    }

    void clear()
    {
        Base::clear();
        for (T* entry : m_displaced)
            delete entry;
        m_displaced.clear();
    }

    bool AppendFromTextFile(const char* path, bool user)
    {
        return library_detail::AppendLines<T>(path, user, [this](T* entry) { Add(entry); });
    }
    bool WriteToTextFile(const char* path, bool user) const
    {
        return library_detail::WriteLines<T>(path, user, this->m_map);
    }

private:
    // Entries that a same-named Add took the place of.
    std::vector<T*> m_displaced;
};

// Entries under keys that the library chooses (the defined density measures), in
// ascending key order.
template <class T>
class LibraryMap : public library_detail::OwningMap<int, T> {
public:
    // 1 for an empty map; otherwise the first key after the smallest that is free
    // before the next key in use, or one above the largest. Keys below the smallest
    // are never chosen.
    int NextFreeKey() const
    {
        if (this->m_map.empty())
            return 1;
        auto it = this->m_map.begin();
        int key = it->first;
        for (++it; it != this->m_map.end(); ++it) {
            if (it->first > key + 1)
                return key + 1;
            key = it->first;
        }
        return key + 1;
    }

    // Stores the entry at the next free key and returns that key; the library owns
    // the entry afterwards.
    int Add(T* entry)
    {
        const int key = NextFreeKey();
        this->m_map.emplace(key, entry);
        return key;
    }

    bool AppendFromTextFile(const char* path, bool user)
    {
        return library_detail::AppendLines<T>(path, user, [this](T* entry) { Add(entry); });
    }
    bool WriteToTextFile(const char* path, bool user) const
    {
        return library_detail::WriteLines<T>(path, user, this->m_map);
    }
};
