<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>Noe gikk galt. Prøv igjen.</translation>
    </message>
    <message>
        <source>That took a while, so the sign-in expired. Sign in again.</source>
        <translation>Det tok litt tid, så innloggingen er utløpt. Logg inn på nytt.</translation>
    </message>
</context>
</TS>
