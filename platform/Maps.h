// The framework's hash maps as the older design model keeps its seams, zones and
// cross-over fractions in them: 17 buckets unless told, the newest association first
// in its bucket, and the framework's archive forms, which store the associations in
// that bucket order. Readers never depend on the order; writers reproduce it.
#pragma once

#include "platform/Array.h"

#include <type_traits>
#include <vector>

struct QuorrMapPosition;
// An iteration position: null past the last association.
using POSITION = QuorrMapPosition*;

namespace platform {

// The framework's default number of buckets.
constexpr UINT kDefaultHashTableSize = 17;

// The integer hash of the framework's map template (a Lehmer step of the key).
UINT HashIntegerKey(int key);
// The identity hash of the framework's word-to-object map.
inline UINT HashWordKey(WORD key) { return static_cast<UINT>(key) >> 4; }

// The associations of one map: one chain per bucket, the newest at its head.
template <class KEY, class VALUE>
class HashChains {
public:
    using HashFn = UINT (*)(KEY);
    explicit HashChains(HashFn hash) : m_hash(hash) {}
    ~HashChains() { RemoveAll(); }
    HashChains(const HashChains&) = delete;
    HashChains& operator=(const HashChains&) = delete;

    int GetCount() const { return m_count; }
    UINT GetHashTableSize() const { return m_tableSize; }
    // Empties the map and sets the number of buckets (zero is refused).
    void InitHashTable(UINT size)
    {
        if (size == 0)
            ThrowInvalidArg();
        RemoveAll();
        m_tableSize = size;
    }

    VALUE* Find(KEY key) const
    {
        if (m_table.empty())
            return nullptr;
        for (Assoc* a = m_table[bucketOf(key)]; a != nullptr; a = a->next)
            if (a->key == key)
                return &a->value;
        return nullptr;
    }
    // The value of key, a new value-initialised association at its bucket's head
    // when there is none.
    VALUE& At(KEY key)
    {
        if (VALUE* found = Find(key))
            return *found;
        if (m_table.empty())
            m_table.assign(m_tableSize, nullptr);
        const UINT bucket = bucketOf(key);
        m_table[bucket] = new Assoc{m_table[bucket], bucket, key, VALUE()};
        ++m_count;
        return m_table[bucket]->value;
    }
    bool Remove(KEY key)
    {
        if (m_table.empty())
            return false;
        for (Assoc** link = &m_table[bucketOf(key)]; *link != nullptr; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return true;
            }
        }
        return false;
    }
    void RemoveAll()
    {
        for (Assoc* head : m_table) {
            while (head != nullptr) {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        }
        m_table.clear();
        m_count = 0;
    }

    POSITION Start() const { return m_count == 0 ? nullptr : position(firstFrom(0)); }
    // The association at pos; pos moves to the next one in bucket order.
    void Next(POSITION& pos, KEY& key, VALUE& value) const
    {
        const Assoc* a = reinterpret_cast<const Assoc*>(pos);
        if (a == nullptr)
            ThrowInvalidArg();
        key = a->key;
        value = a->value;
        pos = position(a->next != nullptr ? a->next : firstFrom(a->bucket + 1));
    }

private:
    struct Assoc {
        Assoc* next;
        UINT bucket;
        KEY key;
        VALUE value;
    };
    UINT bucketOf(KEY key) const { return m_hash(key) % m_tableSize; }
    Assoc* firstFrom(UINT bucket) const
    {
        for (; bucket < m_table.size(); ++bucket)
            if (m_table[bucket] != nullptr)
                return m_table[bucket];
        return nullptr;
    }
    static POSITION position(const Assoc* a) { return reinterpret_cast<POSITION>(const_cast<Assoc*>(a)); }

    HashFn m_hash;
    UINT m_tableSize = kDefaultHashTableSize;
    std::vector<Assoc*> m_table; // made on the first association
    int m_count = 0;
};

} // namespace platform

// Objects by 16-bit key; the map does not own them. Stored as the count (WriteCount),
// then per association its WORD key and the object as WriteObject stores it.
class CMapWordToOb : public CObject {
public:
    CMapWordToOb() : m_assocs(&platform::HashWordKey) {}

    int GetCount() const { return m_assocs.GetCount(); }
    int GetSize() const { return m_assocs.GetCount(); }
    bool IsEmpty() const { return m_assocs.GetCount() == 0; }
    bool Lookup(WORD key, CObject*& value) const;
    CObject*& operator[](WORD key) { return m_assocs.At(key); }
    void SetAt(WORD key, CObject* value) { m_assocs.At(key) = value; }
    bool RemoveKey(WORD key) { return m_assocs.Remove(key); }
    void RemoveAll() { m_assocs.RemoveAll(); }
    POSITION GetStartPosition() const { return m_assocs.Start(); }
    void GetNextAssoc(POSITION& pos, WORD& key, CObject*& value) const { m_assocs.Next(pos, key, value); }
    void InitHashTable(UINT size) { m_assocs.InitHashTable(size); }
    UINT GetHashTableSize() const { return m_assocs.GetHashTableSize(); }

    // Reading checks the count before anything is made and adds each association in
    // turn, so when damage ends a read the map holds what was read for its owner.
    void Serialize(CArchive& ar) override;

private:
    platform::HashChains<WORD, CObject*> m_assocs;
};

// A typed face on CMapWordToOb (or another pointer map).
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    bool Lookup(KEY key, VALUE& value) const
    {
        CObject* found = nullptr;
        if (!BASE_CLASS::Lookup(key, found))
            return false;
        value = static_cast<VALUE>(found);
        return true;
    }
    VALUE& operator[](KEY key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE value) { BASE_CLASS::SetAt(key, value); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        CObject* found = nullptr;
        BASE_CLASS::GetNextAssoc(pos, key, found);
        value = static_cast<VALUE>(found);
    }
};

// The framework's map template for plain keys and values (int to double in the older
// design model). Stored as the count, then per association the key's and the value's
// raw bytes; reading adds each pair with operator[].
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    static_assert(std::is_trivially_copyable_v<KEY> && std::is_trivially_copyable_v<VALUE>);
    static_assert(std::is_same_v<KEY, int>, "the framework's integer hash serves int keys");

public:
    CMap() : m_assocs(&platform::HashIntegerKey) {}

    int GetCount() const { return m_assocs.GetCount(); }
    int GetSize() const { return m_assocs.GetCount(); }
    bool IsEmpty() const { return m_assocs.GetCount() == 0; }
    bool Lookup(ARG_KEY key, VALUE& value) const
    {
        const VALUE* found = m_assocs.Find(key);
        if (found == nullptr)
            return false;
        value = *found;
        return true;
    }
    VALUE& operator[](ARG_KEY key) { return m_assocs.At(key); }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_assocs.At(key) = value; }
    bool RemoveKey(ARG_KEY key) { return m_assocs.Remove(key); }
    void RemoveAll() { m_assocs.RemoveAll(); }
    POSITION GetStartPosition() const { return m_assocs.Start(); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const { m_assocs.Next(pos, key, value); }
    void InitHashTable(UINT size) { m_assocs.InitHashTable(size); }
    UINT GetHashTableSize() const { return m_assocs.GetHashTableSize(); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(GetCount()));
            POSITION pos = GetStartPosition();
            while (pos != nullptr) {
                KEY key{};
                VALUE value{};
                GetNextAssoc(pos, key, value);
                ar.Write(&key, sizeof key);
                ar.Write(&value, sizeof value);
            }
            return;
        }
        const int count = platform::ReadCheckedCount(ar, sizeof(KEY) + sizeof(VALUE));
        for (int i = 0; i < count; ++i) {
            KEY key{};
            VALUE value{};
            if (ar.Read(&key, sizeof key) != sizeof key || ar.Read(&value, sizeof value) != sizeof value)
                throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            (*this)[key] = value;
        }
    }

private:
    platform::HashChains<KEY, VALUE> m_assocs;
};
