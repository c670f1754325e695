// One running copy of a program per machine (the lock is named, for example "fwstorlane").
#pragma once
#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    // False when another live process holds the lock.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
