// The abstract base of the add-on's record cursors: the plan's element cursor, the
// attribute specification and the library.
#pragma once

namespace Archi_frame {

class Archi_project;

class Archi_database {
public:
    Archi_database() = default;
    explicit Archi_database(Archi_project* owner) : owner_(owner) {}
    virtual ~Archi_database() = default;

    // Each positions the cursor on a record: true when it stands on one.
    virtual bool first() = 0;
    virtual bool last() = 0;
    virtual bool next() = 0;
    virtual bool previous() = 0;

    // The object that made the cursor (for the plan: the project context); not owned.
    Archi_project* owner() const { return owner_; }

private:
    Archi_project* owner_ = nullptr;
};

}  // namespace Archi_frame
