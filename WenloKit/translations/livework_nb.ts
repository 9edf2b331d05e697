<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>This email can&apos;t be saved; ask Wenlo to write it again.</source>
        <translation>Denne e-posten kan ikke lagres; be Wenlo skrive den på nytt.</translation>
    </message>
    <message>
        <source>An email action came without its email.</source>
        <translation>En e-posthandling kom uten e-posten sin.</translation>
    </message>
</context>
</TS>
