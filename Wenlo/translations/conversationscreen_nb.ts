<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 · %2 didn&apos;t work</source>
        <translation>%1 · %2 fungerte ikke</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Godtatt</translation>
    </message>
    <message>
        <source>Add my Gmail signature</source>
        <translation>Legg til Gmail-signaturen min</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Svar</translation>
    </message>
    <message>
        <source>Answer this question</source>
        <translation>Svar på dette spørsmålet</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Besvart</translation>
    </message>
    <message>
        <source>Ask anything about your company, tell Wenlo something new, or drop in documents. Answers link to their sources; new knowledge becomes drafts for you to review.</source>
        <translation>Spør om hva som helst i selskapet, fortell Wenlo noe nytt, eller slipp inn dokumenter. Svarene lenker til kildene sine; ny kunnskap blir utkast du går gjennom.</translation>
    </message>
    <message>
        <source>Attach documents or images for Wenlo to read. You can also paste them.</source>
        <translation>Legg ved dokumenter eller bilder som Wenlo skal lese. Du kan også lime dem inn.</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Legg ved filer</translation>
    </message>
    <message>
        <source>Business object</source>
        <translation>Forretningsobjekt</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Kopi</translation>
    </message>
    <message>
        <source>Changes to a %1</source>
        <translation>Endringer i en %1</translation>
    </message>
    <message>
        <source>Checked %1 things</source>
        <translation>Sjekket %1 ting</translation>
    </message>
    <message>
        <source>Choose the model and effort Wenlo replies with</source>
        <translation>Velg modellen og innsatsen Wenlo svarer med</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Samtale</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Samtaler</translation>
    </message>
    <message>
        <source>Conversations you have with Wenlo are saved here. Only you can see them.</source>
        <translation>Samtalene dine med Wenlo lagres her. Bare du kan se dem.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Slett</translation>
    </message>
    <message>
        <source>Dismissed</source>
        <translation>Avvist</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Ferdig</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Utkast</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Rediger</translation>
    </message>
    <message>
        <source>Effort</source>
        <translation>Innsats</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-post</translation>
    </message>
    <message>
        <source>Esc to stop</source>
        <translation>Esc for å stoppe</translation>
    </message>
    <message>
        <source>Hide conversations</source>
        <translation>Skjul samtaler</translation>
    </message>
    <message>
        <source>Hide the steps</source>
        <translation>Skjul stegene</translation>
    </message>
    <message>
        <source>In your drafts · not sent</source>
        <translation>I utkastene dine · ikke sendt</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Laster …</translation>
    </message>
    <message>
        <source>Message Wenlo</source>
        <translation>Skriv til Wenlo</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mer</translation>
    </message>
    <message>
        <source>New %1</source>
        <translation>Ny %1</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>Ny samtale</translation>
    </message>
    <message>
        <source>No conversations</source>
        <translation>Ingen samtaler</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Ikke lagret</translation>
    </message>
    <message>
        <source>Not saved · replaces your earlier draft</source>
        <translation>Ikke lagret · erstatter det forrige utkastet ditt</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Åpne %1</translation>
    </message>
    <message>
        <source>Open in Gmail</source>
        <translation>Åpne i Gmail</translation>
    </message>
    <message>
        <source>Open question</source>
        <translation>Åpent spørsmål</translation>
    </message>
    <message>
        <source>Open the newer draft</source>
        <translation>Åpne det nyere utkastet</translation>
    </message>
    <message>
        <source>Other ideas</source>
        <translation>Andre ideer</translation>
    </message>
    <message>
        <source>Other models</source>
        <translation>Andre modeller</translation>
    </message>
    <message>
        <source>Pasted Image.png</source>
        <translation>Innlimt bilde.png</translation>
    </message>
    <message>
        <source>Recents</source>
        <translation>Nylige</translation>
    </message>
    <message>
        <source>References</source>
        <translation>Kilder</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Fjern</translation>
    </message>
    <message>
        <source>Replace earlier draft</source>
        <translation>Erstatt forrige utkast</translation>
    </message>
    <message>
        <source>Replaced</source>
        <translation>Erstattet</translation>
    </message>
    <message>
        <source>Replaced by a newer draft, which includes these changes.</source>
        <translation>Erstattet av et nyere utkast som tar med disse endringene.</translation>
    </message>
    <message>
        <source>Replaces the draft in your Gmail with this version. Wenlo never sends email.</source>
        <translation>Erstatter utkastet i Gmail med denne versjonen. Wenlo sender aldri e-post.</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Svar</translation>
    </message>
    <message>
        <source>Review and send it from your drafts</source>
        <translation>Se over og send den fra utkastene dine</translation>
    </message>
    <message>
        <source>Review this draft</source>
        <translation>Gå gjennom dette utkastet</translation>
    </message>
    <message>
        <source>Save to Gmail drafts</source>
        <translation>Lagre i Gmail-utkast</translation>
    </message>
    <message>
        <source>Saves it in your Gmail drafts for you to send. Wenlo never sends email.</source>
        <translation>Lagrer den i Gmail-utkastene dine så du kan sende den. Wenlo sender aldri e-post.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Send (↩)</source>
        <translation>Send (↩)</translation>
    </message>
    <message>
        <source>Send when Wenlo is done (↩), or now (⌃↩)</source>
        <translation>Send når Wenlo er ferdig (↩), eller nå (⌃↩)</translation>
    </message>
    <message>
        <source>Send when Wenlo is done. ⌃↩ sends them now.</source>
        <translation>Sendes når Wenlo er ferdig. ⌃↩ sender dem nå.</translation>
    </message>
    <message>
        <source>Sends when Wenlo is done. ⌃↩ sends it now.</source>
        <translation>Sendes når Wenlo er ferdig. ⌃↩ sender den nå.</translation>
    </message>
    <message>
        <source>Show conversations</source>
        <translation>Vis samtaler</translation>
    </message>
    <message>
        <source>Show each step</source>
        <translation>Vis hvert steg</translation>
    </message>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>Noe gikk galt. Prøv igjen.</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Kilder</translation>
    </message>
    <message>
        <source>Start a new conversation</source>
        <translation>Start en ny samtale</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop Wenlo (Esc)</source>
        <translation>Stopp Wenlo (Esc)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Emne</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Tenker …</translation>
    </message>
    <message>
        <source>This question has been answered or dismissed</source>
        <translation>Dette spørsmålet er besvart eller avvist</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Til</translation>
    </message>
    <message>
        <source>To review</source>
        <translation>Til gjennomgang</translation>
    </message>
    <message>
        <source>Undo changes</source>
        <translation>Angre endringer</translation>
    </message>
    <message>
        <source>Update draft</source>
        <translation>Oppdater utkast</translation>
    </message>
    <message>
        <source>Wenlo is still replying</source>
        <translation>Wenlo svarer fortsatt</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Jobber …</translation>
    </message>
</context>
</TS>
