# A 128 KiB (less the closing NUL) time beyond the extended range: its failure quotes it cut.
head -c 131071 /dev/zero | tr '\0' '9'
echo; printf '%s\n' 100 20 120
