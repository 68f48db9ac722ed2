// The key every entry of an id-keyed text library keeps: its id, made from its name by
// the entry's build_id (LibraryEntryId) and moved up by the library while another
// entry holds it, and the flag that puts the entry in the user's file rather than the
// factory one.
#pragma once

class LibraryEntryKey {
public:
    bool IsUserData() const { return userData; }
    void SetUserData(bool user) { userData = user; }

    int GetId() const { return id; }
    // The library moves an entry up while its id is taken.
    void update_id() { ++id; }

protected:
    explicit LibraryEntryKey(bool user = false) : userData(user) {}

    bool userData;
    int id = 0;
};
