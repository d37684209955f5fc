# Valid rows whose C2 is 10,000 spaces then 120; and one of four
# 30,000-character fields (zeros before the digit).
spaces=$(head -c 10000 /dev/zero | tr '\0' ' ')
zeros=$(head -c 29999 /dev/zero | tr '\0' '0')
printf '5,100,20,%s120\n' "$spaces"
printf '10,100,20,%s110\n' "$spaces"
printf '%s5,%s1,%s2,%s3\n' "$zeros" "$zeros" "$zeros" "$zeros"
