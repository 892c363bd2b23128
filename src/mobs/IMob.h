#pragma once
// What contacts and fireballs reach on a monster, whatever its kind: the two contact flags that
// its contact behaviour sets (the wizard inside its trigger volume; the monster ran into the
// wizard) and the hit of one wizard fireball.
class IMob {
 public:
  virtual ~IMob() = default;
  virtual bool GetTouchingWiz() const = 0;
  virtual void SetTouchingWiz(bool on) = 0;
  virtual bool GetAttackWiz() const = 0;
  virtual void SetAttackWiz(bool on) = 0;
  // One wizard fireball of the given fire power struck the monster.
  virtual void Hit(int damage) = 0;
};
