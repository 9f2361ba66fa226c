#pragma once
// What a zombie reports to the room that spawned it. The rooms of a level
// live above the enemies and lend themselves through this interface when
// they take a zombie from its pool (ZombieBase::SpawInRoom). A zombie
// without a room is a home-battlefield zombie or a test's; it reports to
// nobody.
//
// A room that is a component is held by a reference that dies with it, so
// a zombie outliving its room simply stops reporting.
class ZombieBase;

class ZombieRoom {
public:
    virtual ~ZombieRoom() = default;

    // An ordinary zombie of wave `waveID` has died: the room counts the
    // kill, adds the zombie's score (ZombieBase::GetZombieScore), may bring
    // on its boss and checks whether it is cleared.
    virtual void RespawZombie(ZombieBase* zombie, int waveID) = 0;
    // A boss of the room has died.
    virtual void RemoveBossInList(ZombieBase* zombie) = 0;
};
