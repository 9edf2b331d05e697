<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>The sign-in address isn&apos;t valid.</source>
        <translation>Innloggingsadressen er ikke gyldig.</translation>
    </message>
</context>
</TS>
