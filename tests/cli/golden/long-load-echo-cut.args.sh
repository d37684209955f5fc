# A 128 KiB (less the closing NUL) load comes back as 40 characters and "…".
echo --load
head -c 131071 /dev/zero | tr '\0' 'x'
echo; printf '%s\n' 5 100 20 120
